// ending.cpp - the last steps of every game frame, the "Game Over"
// picture, the name entry screen and the record that joins the history.
//
// The end picture is drawn over a copy of the game's last frame taken
// before that frame was presented, since a presented back buffer holds
// nothing reliable. Every wait keeps handling window events.
#include "play/game_local.h"
#include "scores/scores.h"

namespace {

constexpr int GameOverPause = 1500;
constexpr int WaitSlice = 5;
constexpr int KeyTestComment = 49;

int lastPicture = 0;    // the game's last frame, kept for the end picture

// Drops the kept copy of the last frame.
void DropLastPicture() {
    if (lastPicture) FreeImage(lastPicture);
    lastPicture = 0;
}

// Waits without drawing until Esc, Return and mouse button 1 are all up,
// or the system asks the game to stop.
void WaitForRelease() {
    for (;;) {
        PollEvents();
        if (!KeyDown(KEY_ESCAPE) && !KeyDown(KEY_RETURN) && !MouseDown(1)) return;
        if (StopRequested()) return;
        Delay(WaitSlice);
    }
}

// Sleeps without drawing, still answering the window; a stop asked for by
// the system cuts it short.
void WaitResponsive(int ms) {
    int32_t start = Millisecs();
    while (Millisecs() - start < ms && !StopRequested()) {
        PollEvents();
        Delay(WaitSlice);
    }
}

// Draws "Game Over" centred at every offset of a square, in one colour.
void GameOverLayer(int reach, int r, int g, int b) {
    for (int dx = -reach; dx <= reach; dx++) {
        for (int dy = -reach; dy <= reach; dy++) {
            ResetDraw();
            SetFont(Font[5]);
            SetCol(r, g, b, 1);
            Text(VScrw / 2 + dx, VScrh / 2 + dy, "Game Over", 1, 1);
        }
    }
}

// A typed character as a name keeps it: printable codes only, and "|" would
// shift the fields of the score record, so it becomes "_".
void TypeIntoName(int c) {
    if (!PrintableChar(c)) return;
    if (c == '|') c = '_';
    MyName += char(c);
}

}  // namespace

//----------------------------------------------------------------------------
// End of every frame
//----------------------------------------------------------------------------

// Copies the picture drawn so far whenever this frame may be the game's
// last: the ball touched a spike, or Esc may open the pause screen. A frame
// that frameskip leaves undrawn holds no picture of its own, so the copy
// then comes from the one presented a frame earlier.
void KeepLastPicture() {
    if (lastPicture) return;
    if (game.endState == END_RUNNING && !(KeyDown(KEY_ESCAPE) && InGame == 1)) return;
    int w = DisplayWidth() > 0 ? DisplayWidth() : MyScrw;
    int h = DisplayHeight() > 0 ? DisplayHeight() : MyScrh;
    if (w <= 0 || h <= 0) return;
    bool undrawn = Options[7] != 0 && SkipDraw != 0;
    lastPicture = undrawn ? GrabPresentedImage(0, 0, w, h) : GrabImage(0, 0, w, h);
}

// The test key, then the frame routine, whose Quit ends the game.
void EndOfFrame() {
    ResetDraw();
    if (KeyHit(KeyTestComment)) AddComment("This is a Test Comment", 1);
    KeepLastPicture();
    // Only frameskip leaves a last frame without a picture of its own.
    KeepPresentedPictures(Options[7] != 0);
    int r = fps(UseFPS, 0, MouseInput);
    if (r == 99) game.endState = END_QUIT;
    if (game.endState == END_RUNNING) DropLastPicture();
}

//----------------------------------------------------------------------------
// The end of a game
//----------------------------------------------------------------------------

// Yellow "Game Over" with a dark and a white border over the last picture.
void GameOverPicture() {
    ResetDraw();
    if (lastPicture) {
        SetScale(float(VScrw) / ImageWidth(lastPicture), float(VScrh) / ImageHeight(lastPicture));
        DrawImage(lastPicture, VScrw / 2.0f, VScrh / 2.0f, 0);
        DropLastPicture();
    } else {
        Flip(true);     // on a swapping display the last frame comes back
    }
    GameOverLayer(3, 255, 255, 255);
    GameOverLayer(2, 8, 8, 8);
    GameOverLayer(0, 255, 255, 0);
    Flip(true);
}

// After the end picture: a pause, the name entry, then the game's record
// joins the history newest first and the history is saved at once.
void EndSequence() {
    KeepPresentedPictures(false);
    WaitResponsive(GameOverPause);
    InGame = 0;
    GetPlayerName();

    Scores High;
    High.Score = score;
    High.Timestamp = Timestamp();
    High.Badges = Mybadges;
    High.Name = MyName;
    for (int k = 1; k <= 30; k++) High.Best[k] = MyBest[k];
    High.Level = GameLevel;
    High.GameMode = GameMode;
    High.GameFlags = GameFlags;
    High.Quit = game.endState == END_QUIT ? 1 : 0;
    Highscores.push_back(High);
    SortScores(Highscores);
    SaveScores();
}

// The name entry screen: typing, Backspace and a blinking cursor until
// Return, a click or Esc; every way out keeps the name as typed.
int GetPlayerName() {
    FlushKeys();
    WaitForRelease();
    bool done = false;
    while (!done) {
        Cls();
        AddGradient();
        TypeIntoName(GetChar());
        if (KeyHit(KEY_BACKSPACE) && !MyName.empty()) MyName.pop_back();

        SetCol(0, 255, 0);
        SetFont(Font[6]);
        Text(VScrw / 2, VScrh / 2 - 100, "Enter Your Name", 1, 1);
        SetFont(Font[5]);
        std::string cursor = MMillisecs() % 600 < 300 ? "_" : " ";
        Text(VScrw / 2 - TextWidth(MyName) / 2, VScrh / 2, MyName + cursor, 0, 1);

        done = KeyHit(KEY_RETURN) || MouseDown(1) || KeyDown(KEY_ESCAPE);
        fps(UseFPS, 0, 1);
    }
    SeedRnd(Millisecs());
    WaitForRelease();
    return 0;
}
