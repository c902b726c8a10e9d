/*
 * Picks the text column from the device language and the host's country code, and reads table rows
 * from that column. The engine gets here through two hooks: text ids go to getLanguageString,
 * which comes back to languageText with a freshly chosen column, while picture variants take the
 * column's name. No choice is stored between calls.
 */
#include "app/PlayerLanguage.h"

#include "app/UiHelpers.h"
#include "data/swCsvMgr.h"
#include "engine/platform/Device.h"
#include "engine/platform/HostBridge.h"
#include "engine/platform/Localization.h"
#include "platform/AdvUtil.h"

LanguageColumn playerLanguageColumn() {
    if (engine::Device::language() != engine::Language::Chinese) {
        return LanguageColumn::English;
    }
    const std::string country = engine::HostBridge::callString(
        AdvUtil::kActivityClass, "getCurrentCountry", "()Ljava/lang/String;");
    return country == "CN" ? LanguageColumn::Simplified : LanguageColumn::Traditional;
}

const char* columnName(LanguageColumn column) {
    switch (column) {
    case LanguageColumn::Simplified:
        return "CH";
    case LanguageColumn::Traditional:
        return "TW";
    case LanguageColumn::English:
        break;
    }
    return "EN";
}

std::string languageText(int id, LanguageColumn column) {
    const swCsvlanguage* table = swCsvMgr::CreateInstance()->GetCsvlanguage();
    switch (column) {
    case LanguageColumn::Simplified:
        return table->GetCH(id);
    case LanguageColumn::Traditional:
        return table->GetTW(id);
    case LanguageColumn::English:
        break;
    }
    return table->GetEN(id);
}

void installLanguageHooks() {
    engine::Localization::setTextLookup([](int id) { return getLanguageString(id); });
    engine::Localization::setVariantChooser([] {
        const LanguageColumn column = playerLanguageColumn();
        // English gives an empty variant instead of "EN", since the English pictures have no
        // suffix in their names.
        return column == LanguageColumn::English ? std::string() : std::string(columnName(column));
    });
}
