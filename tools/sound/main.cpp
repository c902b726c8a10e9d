// Writes the game's sound effects and music as MP3 files: velloran_sound OUTPUT_DIR
#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_DIR\n", argv[0]);
        return 2;
    }
    std::fprintf(stderr, "velloran_sound: no sounds yet\n");
    return 1;
}
