// scenes.h - the ten scenery sets: one palette and one texture style per set
// for the backdrop rows, the floor rows, the ball and the spikes. Sets 0..4
// are the journey a game makes; 5..9 complete the strips.
#pragma once
#include "common.h"

enum class Sky { Clouds, Haze, Bubbles, Embers, Stars, Aurora, Leaves, Sparkles, Glints, Murk };
enum class Ground { Grass, Sand, Seabed, Basalt, Metal, Ice, Litter, Candy, Crystal, Sludge };
enum class BallLook { Beach, Stripes, Spots, Swirl, Moon };

struct Scene {
    const char* name;
    Col sky, skyAccent;               // backdrop base and its detail (clouds, stars...)
    Sky skyStyle;
    Col ground, groundDark, groundAccent;
    Ground groundStyle;
    Col ballA, ballB;                 // the ball's two pattern colours
    BallLook ballLook;
    Col spikeLight, spikeDark;        // lit and shaded faces of a spike
    Col spikeGem;                     // the glowing core, shifted in hue per level
};

constexpr int SceneCount = 10;
const Scene& scene(int set);
