/*
 * Turns finished card places into the text of a layout file, writing the outer node by hand and
 * each card through the JSON library. Ids and covers must be assigned first, because placeName
 * builds the node names from them.
 */
#include "tools/levels/LevelFile.h"

#include <nlohmann/json.hpp>

std::string LevelFile::placeName(const CardPlace& place) {
    std::string name = std::to_string(place.id);
    for (int cover : place.covers) {
        name += "_" + std::to_string(cover);
    }
    return name;
}

std::string LevelFile::write(const std::vector<CardPlace>& places, const std::string& shape) {
    std::string out =
        "{\"version\": 1, \"shape\": " + nlohmann::json(shape).dump() +
        ",\n \"root\": {\"type\": \"Node\", \"name\": \"root\", \"size\": [720, 720], "
        "\"children\": [\n";
    for (std::size_t i = 0; i < places.size(); ++i) {
        const CardPlace& place = places[i];
        // An ordered object keeps the keys as set here; a plain json object would sort them by
        // name.
        nlohmann::ordered_json card;
        card["type"] = "Node";
        card["name"] = placeName(place);
        card["tag"] = place.tag;
        card["position"] = {place.x, place.y};
        card["z"] = place.z;
        if (place.rotation != 0) {
            card["rotation"] = place.rotation;
        }
        card["size"] = {kCardWidth, kCardHeight};
        card["anchor"] = {0.5, 0.5};
        out += "  " + card.dump() + (i + 1 < places.size() ? ",\n" : "\n");
    }
    out += "]}}\n";
    return out;
}
