// assetgen - writes the game's data folder. (Filled in by the art kit.)
#include <cstdio>
int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: assetgen <Files folder>\n");
        return 2;
    }
    return 0;
}
