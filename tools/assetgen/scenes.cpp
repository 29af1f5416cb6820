// scenes.cpp - palettes of the ten scenery sets. Backdrop and floor colours
// are bright because the game darkens every row with a grey tint.
#include "scenes.h"

namespace {
const Scene Scenes[SceneCount] = {
    // 0: morning meadow - clear blue sky, fresh grass, a red and cream beach ball, bramble thorns
    {"Morning Meadow", hex(0x9ED4FF), hex(0xFFFFFF), Sky::Clouds,
     hex(0x8FD45A), hex(0x4E9A34), hex(0xFFE86A), Ground::Grass,
     hex(0xE8402E), hex(0xFFF1D8), BallLook::Beach,
     hex(0xA07AB0), hex(0x3A2444), hex(0xFF4A3A)},
    // 1: desert - amber haze, dune sand, a turquoise ball, terracotta spikes
    {"Desert", hex(0xFFD58C), hex(0xFFF2C8), Sky::Haze,
     hex(0xF2C27A), hex(0xC98D4A), hex(0xFFE3A8), Ground::Sand,
     hex(0x1FB5B0), hex(0xF8F0D0), BallLook::Stripes,
     hex(0xD97A4A), hex(0x8A3A22), hex(0xFFD040)},
    // 2: ocean - deep water with bubbles, wet sand seabed, a yellow ball, coral spikes
    {"Ocean", hex(0x6FD0EE), hex(0xE0FAFF), Sky::Bubbles,
     hex(0xE6D3A0), hex(0x9C8E6A), hex(0x8AF0E8), Ground::Seabed,
     hex(0xFFD23A), hex(0xFF7A2E), BallLook::Spots,
     hex(0xFF8A8A), hex(0xB83A5A), hex(0xFFFFFF)},
    // 3: volcano - smoky red sky with embers, basalt with lava seams, white-hot ball, obsidian spikes
    {"Volcano", hex(0xD87060), hex(0xFFB040), Sky::Embers,
     hex(0x8A7A78), hex(0x3A3032), hex(0xFF8A20), Ground::Basalt,
     hex(0xFFE27A), hex(0xFF6A1A), BallLook::Swirl,
     hex(0x6A6078), hex(0x241E30), hex(0xFF5A1A)},
    // 4: night space - indigo starfield, metal deck, a cyan moon, neon magenta spikes
    {"Night Space", hex(0x6A64C8), hex(0xFFFFFF), Sky::Stars,
     hex(0xA8B4D8), hex(0x4A5478), hex(0x5AF0FF), Ground::Metal,
     hex(0x8CE8FF), hex(0x4A7CC8), BallLook::Moon,
     hex(0xF070E0), hex(0x7A2A9A), hex(0xFFFFFF)},
    // 5: aurora ice
    {"Aurora Ice", hex(0x7CD8C8), hex(0xC8FFB0), Sky::Aurora,
     hex(0xD8F4FF), hex(0x8CC4DC), hex(0xFFFFFF), Ground::Ice,
     hex(0xFF6AA8), hex(0xFFE0F0), BallLook::Beach,
     hex(0xC8F0FF), hex(0x5A9AC0), hex(0xB0FFE0)},
    // 6: autumn forest
    {"Autumn", hex(0xF8C070), hex(0xD05A20), Sky::Leaves,
     hex(0xD89048), hex(0x8A4A22), hex(0xF0D040), Ground::Litter,
     hex(0xFFD040), hex(0x8A4A1A), BallLook::Stripes,
     hex(0x9A5A4A), hex(0x4A2420), hex(0xFFA040)},
    // 7: candy land
    {"Candy", hex(0xFFB8E0), hex(0xFFFFFF), Sky::Sparkles,
     hex(0xFFD0E8), hex(0xE05A9A), hex(0xFFFFFF), Ground::Candy,
     hex(0xB080FF), hex(0xFFFFFF), BallLook::Spots,
     hex(0x7AF0C0), hex(0x2A9A7A), hex(0xFFFFFF)},
    // 8: crystal cave
    {"Crystal Cave", hex(0x8A6AC0), hex(0xE8D0FF), Sky::Glints,
     hex(0xB890E8), hex(0x5A3A8A), hex(0xF0E0FF), Ground::Crystal,
     hex(0xE0304A), hex(0xFF9AB0), BallLook::Swirl,
     hex(0xF0F0FF), hex(0x6A6A9A), hex(0x80FFE0)},
    // 9: toxic swamp
    {"Toxic Swamp", hex(0x9AC860), hex(0xE8FF6A), Sky::Murk,
     hex(0xA8D048), hex(0x4A6A20), hex(0xE8FF80), Ground::Sludge,
     hex(0xFF8A2A), hex(0x3A2A1A), BallLook::Moon,
     hex(0xE8D840), hex(0x3A3A30), hex(0xFFFF80)},
};
}  // namespace

// The palette of one scenery set.
const Scene& scene(int set) { return Scenes[std::clamp(set, 0, SceneCount - 1)]; }
