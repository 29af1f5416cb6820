// shots.cpp - charge, held shots, bursts of three and what they hit.
//
// Every 64 points of passes become one shot, five held at most. One press
// of fire sends a burst up, down and forward from the ball; a shot that
// meets a fixed spike destroys it. Bobbing spikes are out of reach.
#include <cmath>

#include "play/game_local.h"

//----------------------------------------------------------------------------
// Globals
//----------------------------------------------------------------------------

std::list<let> bullets;

namespace {

constexpr int ChargePerShot = 64;
constexpr int MaxAmmo = 5;
constexpr int MeterSlots = 6;
constexpr int SlotPitch = 72;
constexpr int HitWindow = 68;
constexpr int ShotsReachCells = 20;

// A spike cell a shot can destroy: fixed spikes only.
bool Shootable(int v) {
    return v > 0 && v < 10;
}

// The award of a shot hit: GOOD for a forward shot, SIDE for up or down.
ar ShotStar(const let& bul) {
    ar st;
    st.x = bul.x + scrx;
    st.y = bul.y;
    st.aimx = VScrw * 0.75f;
    st.aimy = Rand(int(VScrh * 0.2f), int(VScrh * 0.6f));
    st.rot = Rand(1, 360);
    st.rotgo = 50;
    st.rot2 = Rand(1, 360);
    st.rotgo2 = 100;
    st.r = Rand(2, 5) * 50;
    st.g = Rand(2, 5) * 50;
    st.b = Rand(2, 5) * 50;
    if (bul.xgo != 0) {
        score += 100;
        st.t2 = "100";
        st.t1 = "GOOD";
        st.t3 = "SHOT";
    }
    if (bul.ygo != 0) {
        score += 250;
        st.t2 = "250";
        st.t1 = "SIDE";
        st.t3 = "SHOT";
    }
    return st;
}

// Appends one shot of a burst at the ball's top edge plus 56.
void AddShot(int xgo, int ygo) {
    let bul;
    bul.x = int(176 - scrx);
    bul.y = int(BallTop(game.bouncePhase) + 56);
    bul.xgo = xgo;
    bul.ygo = ygo;
    bullets.push_back(bul);
}

}  // namespace

//----------------------------------------------------------------------------
// Frame steps
//----------------------------------------------------------------------------

// Tests the shots against the spike of cell n at its drawn corner; the
// oldest shot in reach takes it and the rest fly on.
void ShotHits(int n, int sx, int sy) {
    if (n >= ShotsReachCells || grid[n] <= 0 || grid[n] >= 50) return;
    for (auto it = bullets.begin(); it != bullets.end();) {
        if (!Shootable(grid[n])) return;
        float dx = (it->x + scrx + 8) - (sx + 64);
        int dy = (it->y + 8) - (sy + 64);
        if (std::fabs(dx) >= HitWindow || std::abs(dy) >= HitWindow) {
            ++it;
            continue;
        }
        PlaySFX(8, 1, 1, 0);
        MyBest[4]++;
        let bul = *it;
        it = bullets.erase(it);
        grid[n] = 0;
        stars.push_back(ShotStar(bul));
    }
}

// The meter at the right edge: six slots, the held shots, the charge bar
// and the fire prompt; turns at most one shot's worth of charge a frame.
void AmmoStep() {
    SetSize(1);
    int y0 = int(FloorLine() - 100);
    for (int k = 1; k <= MeterSlots; k++) {
        SetCol(100, 100, 100, 0.3f);
        DrawRect(VScrw - 42, y0 - 66 - SlotPitch * (k - 1), 36, 68);
    }
    if (game.charge >= ChargePerShot) {
        if (game.ammo == MaxAmmo) {
            game.charge = ChargePerShot;
        } else {
            game.charge -= ChargePerShot;
            game.ammo++;
            PlaySFX(10, 1, 1, 0);
        }
    }
    for (int k = 1; k <= game.ammo; k++) {
        SetCol(0, 255, 0, 0.6f);
        DrawRect(VScrw - 40, y0 - 64 - SlotPitch * (k - 1), 32, 64);
    }
    if (game.ammo > 0) {
        int t = MMillisecs();
        SetCol(255, 255 - 100 * ((t % 1800) / 600), 0, 1);
        UseFont(1, 2);
        Text(VScrw - 2, int(FloorLine() - 98), KeyName(KeyV[10]) + " = Fire", 2, 0);
    }
    if (game.charge >= ChargePerShot) SetCol(0, 255, 0, 0.6f);
    else SetCol(255, 0, 0, 0.6f);
    DrawRect(VScrw - 40, y0 - SlotPitch * game.ammo - game.charge, 32, game.charge);
}

// Moves and draws the shots in flight, dropping those past the margins;
// they take the charge bar's tint.
void ShotStep() {
    SetSize(2);
    for (auto it = bullets.begin(); it != bullets.end();) {
        let& bul = *it;
        bul.y += bul.ygo;
        bul.x += bul.xgo;
        float screenX = bul.x + scrx;
        bool gone = screenX < -64 || screenX > VScrw + 96 || bul.y < -64 || bul.y > VScrh + 64;
        drawimg(img_bul, int(screenX), bul.y, 0, 1);
        if (gone) it = bullets.erase(it);
        else ++it;
    }
}

// One burst per press of fire; a press with nothing held only clicks.
void FireStep() {
    if (PlayKey(10, 1) && game.fireLatch == 0) {
        game.fireLatch = 1;
        if (game.ammo == 0) {
            PlaySFX(9, 2.0f, 0.5f, 0);
        } else {
            PlaySFX(7, 1, 1, 0);
            AddShot(0, -26);
            AddShot(0, 26);
            AddShot(32, 0);
            game.ammo--;
        }
    }
    if (!PlayKey(10, 1)) game.fireLatch = 0;
}
