// platform.h - the whole face of the platform layer.
//
// Everything the game needs from the machine goes through these free
// functions: display and 2D drawing, images and fonts, input, audio, files,
// network, time and the random generator. Only src/platform/ includes SDL,
// OpenGL, OpenAL, libpng, FreeType, vorbis or socket headers.
//
// Style: immediate mode over one current drawing state, integer handles
// (0 is never a valid handle), short names. Two back-ends implement it: the
// real one (SDL2 + OpenGL + OpenAL) used by the program, and a headless one
// used by tests (see headless.h).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

//----------------------------------------------------------------------------
// Life cycle
//----------------------------------------------------------------------------

// Starts the platform with the real back-end unless a test installed the
// headless one first. Safe to call twice. False when the real back-end was
// wanted but could not start (no display): the headless one then stands in,
// so the caller decides whether running unseen makes sense. Until
// PlatformShutdown, SIGXFSZ is ignored: a write past the file-size limit
// fails (EFBIG) like one to a full disk instead of ending the process.
bool PlatformInit();
void PlatformShutdown();

// A stop asked for from outside the window: SIGTERM or SIGINT (logout,
// shutdown, Ctrl+C), caught while the real back-end runs. It arrives once
// as a quit request (AppTerminate) at the next input snapshot and stays
// true from then on, so the way out can skip its waits.
bool StopRequested();

// Thrown by EndProgram; main() catches it so every destructor runs.
struct ProgramExit {
    int status;
};
[[noreturn]] void EndProgram(int status);

// Where the platform sends its own log lines (missing assets and the like).
// The shell points this at its log; until then lines go to stderr.
void SetPlatformLog(std::function<void(const std::string&)> sink);
void PlatformLog(const std::string& line);

//----------------------------------------------------------------------------
// Display
//----------------------------------------------------------------------------

struct DisplayMode {
    int width, height, depth, hertz;
};

std::vector<DisplayMode> DisplayModes();            // in the platform's order
bool DisplayModeExists(int w, int h, int depth);    // any refresh rate
// depth 0 opens a window; otherwise a full screen of that depth.
bool OpenDisplay(int w, int h, int depth, int hertz);
void CloseDisplay();
bool DisplayOpen();
int DisplayWidth();                                 // real size in pixels
int DisplayHeight();
void SetWindowTitle(const std::string& title);
// Presents the back buffer; vsync false for the paced game frames.
// Also takes the input snapshot for the next frame (see PollEvents).
void Flip(bool vsync);
// Hands what the frame has drawn so far to the GPU without waiting for it,
// so the picture is rasterised while the program sleeps; drawing may go on
// afterwards and Flip presents it all.
void FlushDrawing();
// Every drawing coordinate is in this virtual space, scaled to the window.
void SetVirtualResolution(int w, int h);
int VirtualWidth();
int VirtualHeight();
void ShowPointer();
void HidePointer();
void MovePointer(int vx, int vy);                   // virtual coordinates

//----------------------------------------------------------------------------
// 2D drawing state and primitives
//----------------------------------------------------------------------------

enum BlendMode { BLEND_SOLID = 0, BLEND_ALPHA = 1, BLEND_SHADE = 2, BLEND_LIGHT = 3 };

void SetColor(int r, int g, int b);                 // 0..255 each
void GetColor(int& r, int& g, int& b);
void SetAlpha(float a);                             // 0..1
float GetAlpha();
void SetBlend(int mode);                            // a BlendMode
int GetBlend();
// Degrees, clockwise on screen. Images turn about their handle (centre),
// rectangles about their top-left corner.
void SetRotation(float degrees);
float GetRotation();
void SetScale(float sx, float sy);
void GetScale(float& sx, float& sy);
void SetClsColor(int r, int g, int b);
void Cls();                                         // clears the back buffer
void DrawRect(float x, float y, float w, float h);  // filled
void DrawLine(float x1, float y1, float x2, float y2);

//----------------------------------------------------------------------------
// Images
//----------------------------------------------------------------------------

enum ImageFlags { IMG_MASKED = 1, IMG_FILTERED = 2 };

// A missing or broken file logs one line and gives a transparent placeholder
// of the declared frame size (1 x 1 for LoadImage), never 0 and never a
// crash. IMG_MASKED: alpha >= 128 becomes opaque, the rest transparent.
// IMG_FILTERED: smooth (linear) scaling, else nearest pixel.
int LoadImage(const std::string& path, int flags);
// A strip of equal frames, left to right then top to bottom; a file whose
// size is not a multiple of the frame size, or with too few frames, counts
// as broken.
int LoadAnimImage(const std::string& path, int frameW, int frameH, int first, int count, int flags);
int CreateImage(int w, int h, int frames, int flags);   // transparent
void FreeImage(int image);                          // its handle then names nothing
int ImageWidth(int image);                          // frame size
int ImageHeight(int image);
int ImageFrames(int image);
// Draws a frame with its handle (centre) at x, y, in the current state.
// A frame index outside the image draws nothing.
void DrawImage(int image, float x, float y, int frame);
// On (the default), drawing takes two shortcuts that leave the picture as
// it is but cost the software rasteriser less: DrawImage draws only the box
// of the frame's texels that are not fully transparent, and alpha and light
// blending take colours premultiplied by their alpha. Off draws whole
// frames and blends straight colours (for comparing the two).
void SetDrawingShortcuts(bool on);
// Pixel-exact overlap of two frames, each placed as DrawImage places it,
// both at the current scale (rotation ignored). Alpha >= 128 is solid; two
// solid pixels overlap when their scaled squares share some area (squares
// that only touch along an edge do not).
bool ImagesOverlap(int image1, float x1, float y1, int frame1, int image2, float x2, float y2, int frame2);

// A pixel map: RGBA bytes, top row first.
struct Pixmap {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
};
// Copies the back buffer (real pixels, opaque) into a pixel map.
Pixmap GrabPixmap(int x, int y, int w, int h);
// Copies the back buffer (real pixels) into frame 0 of an image of that size.
int GrabImage(int x, int y, int w, int h);
// While on, every presented picture is kept (a copy on the graphics card),
// so that GrabPresentedImage can copy it after later frames went undrawn.
void KeepPresentedPictures(bool on);
int GrabPresentedImage(int x, int y, int w, int h);
// Writes a PNG at compression level 9. False when nothing could be written,
// or, unless overwrite, when a file of that name is there.
bool SavePixmapPNG(const Pixmap& pm, const std::string& path, bool overwrite = true);
bool LoadPixmapPNG(const std::string& path, Pixmap& out);

//----------------------------------------------------------------------------
// Fonts and text
//----------------------------------------------------------------------------

// A missing or broken font logs one line and gives the built-in font.
int LoadFont(const std::string& path, int pixelSize, bool smooth);
// Its handle then names nothing; text drawn while it was current falls back
// to the built-in font.
void FreeFont(int font);
void SetFont(int font);
int GetFont();
void DrawText(const std::string& text, float x, float y);   // top-left at x, y
int TextWidth(const std::string& text);                     // current font, unscaled
int TextHeight(const std::string& text);

//----------------------------------------------------------------------------
// Input (polled; one snapshot per frame, taken by Flip or PollEvents)
//----------------------------------------------------------------------------

// Windows virtual-key numbering: 8 Backspace, 9 Tab, 13 Return, 27 Esc,
// 32 Space, 37..40 arrows, 48..57 digits, 65..90 letters, 112..123 F1..F12,
// 160..165 left/right Shift, Control, Alt.
enum { KEY_BACKSPACE = 8, KEY_TAB = 9, KEY_RETURN = 13, KEY_ESCAPE = 27,
       KEY_LEFT = 37, KEY_UP = 38, KEY_RIGHT = 39, KEY_DOWN = 40,
       KEY_F1 = 112, KEY_F4 = 115, KEY_F11 = 122, KEY_F12 = 123,
       KEY_LSHIFT = 160, KEY_RSHIFT = 161, KEY_LCONTROL = 162, KEY_RCONTROL = 163,
       KEY_LALT = 164, KEY_RALT = 165 };

// Handles window events and takes the input snapshot. Wait loops that do
// not present call this so the window stays responsive.
void PollEvents();
// Handles the window's pending events inside a long wait of one frame (a
// network request) so the desktop sees the program alive. What arrives is
// queued for the next snapshot: this frame's input does not change, and no
// key, click or typed character is lost.
void PumpWindowEvents();
bool KeyDown(int code);
int KeyHit(int code);               // presses since last asked, then cleared
int GetChar();                      // next typed character (8-bit), 0 if none
void FlushKeys();                   // drops pending hits and typed characters
bool MouseDown(int button);         // 1 left, 2 right, 3 middle
int MouseHit(int button);           // clicks since last asked, then cleared
void FlushMouse();
float MouseX();                     // virtual coordinates
float MouseY();
bool AppTerminate();                // a quit request; reported once

int JoyCount();                     // 0..4
std::string JoyName(int port);      // port 0..3
int JoyButtonMask(int port);
float JoyAxis(int port, int axis);  // axis 0..5 = X, Y, Z, U, V, R; -1..1
// -1 centred, else the direction as a fraction of a turn clockwise from up:
// 0 up, 0.125 up-right, 0.25 right, ... 0.875 up-left.
float JoyHat(int port);
bool JoyDown(int port, int button);

//----------------------------------------------------------------------------
// Audio
//----------------------------------------------------------------------------

// "OpenAL" then "Silent". "Silent" is the default driver; "OpenAL" can be
// set only after EnableOpenAL succeeded.
std::vector<std::string> AudioDriverNames();    // fixed order, never empty
bool AudioDriverExists(const std::string& name);    // exact, case-sensitive
bool SetAudioDriver(const std::string& name);
bool EnableOpenAL();                            // false on a machine without sound
std::string CurrentAudioDriver();

// WAV or Ogg Vorbis. A missing or broken file logs one line and gives a
// silent sound.
int LoadSound(const std::string& path);
// Stops every channel that plays it; its handle then names nothing.
void FreeSound(int sound);
int SoundLength(int sound);                     // in samples
int SoundRate(int sound);                       // samples per second
// Channels are never freed; one that is stopped or finished gives its
// OpenAL source back, so any number of channels can exist.
int AllocChannel();
// Cues a sound paused on a channel; channel 0 (or an unknown one) allocates
// one. Returns it. A channel keeps its volume, pan and rate across cues.
// A channel on a missing or silent sound, or at rate <= 0, plays nothing;
// a channel stops by itself after length / (SoundRate x channel rate).
int CueSound(int sound, int channel = 0);
void ResumeChannel(int channel);
void StopChannel(int channel);                  // also returns its source
bool ChannelPlaying(int channel);
void SetChannelVolume(int channel, float volume);   // 0..1
void SetChannelPan(int channel, float pan);         // -1..1
void SetChannelRate(int channel, float rate);       // 1 = the sound's own pitch

//----------------------------------------------------------------------------
// Files
//----------------------------------------------------------------------------

// The current folder is a value kept here, starting at the folder that holds
// the executable; the process never changes its working directory.
void SetAppFolder(const std::string& absPath);  // tests point it elsewhere
std::string AppFolder();
std::string CurrentDir();                       // absolute, ends with '/'
bool ChangeDir(const std::string& path);        // relative or absolute
std::string ResolvePath(const std::string& path);
enum { FILETYPE_NONE = 0, FILETYPE_FILE = 1, FILETYPE_DIR = 2 };
int FileType(const std::string& path);
// Every file the game writes, empties or deletes, and every folder it makes
// (below: the folders, the saves, their leftovers, the log, the marker,
// DeleteFile) is reached by one walk from the root, a name at a time with
// each folder held open; every step after it happens inside the folder it
// reached. A link on the way, a folder's or the file's own, is followed
// only when it belongs to the account running, to root, or to the owner of
// what it leads to (of the folder a file would be made in, where none is
// there yet; for a deletion, of the folder the file is in); its owner and
// its text are read from the link itself, held open. Any other link, or a
// loop, stops the walk: the file counts as there but not readable, and is
// not written.
// Makes the folder and any missing parents, each inside the folder before
// it; true when the walk reaches it after.
bool CreateDir(const std::string& path);
// Deletes a regular file (the one a link names, not the link).
bool DeleteFile(const std::string& path);
// The whole file; false when it is not a readable file. Images, sounds and
// fonts are read through any link.
bool ReadFileBytes(const std::string& path, std::string& out);
// For a file the game saves itself, where "none yet" and "there but not
// readable" must not be confused: the second is never to be written over.
// Anything there that is no regular file (a FIFO, a device, a folder) is
// not readable; a dangling link is none yet. Read where its save writes.
enum { READ_OK = 0, READ_MISSING = 1, READ_FAILED = 2 };
int ReadSavedFile(const std::string& path, std::string& out);
// The lines of a text one at a time, so a file of a million empty lines
// holds one line, not a million strings. Lines end at LF, a zero byte or the
// end; every CR is dropped. The text must outlive the reader.
class LineReader {
public:
    explicit LineReader(std::string_view text) : rest_(text) {}
    bool Next(std::string& line);   // false when no line is left
private:
    std::string_view rest_;
};
// Writes to a temporary file in the same folder, flushes and renames it
// over the old one. On failure the old file stays and false is returned.
// A link is followed to the file it names, which is written while the link
// stays; anything there that is no regular file fails the write, and so
// does a file that this account may not write itself. A file that exists
// keeps its mode, access list, and owner and group as far as this account
// may set them; a new one gets what a plain create with 0666 (with
// ownerOnly 0600: readable and writable by its owner alone) gets there,
// through the umask or the folder's default access list.
bool WriteFileAtomic(const std::string& path, const std::string& bytes, bool ownerOnly = false);
// The same for a file that must be new: fails where anything stands at the
// name, up to the rename itself.
bool WriteNewFile(const std::string& path, const std::string& bytes);
// An empty file, saved as above, but only where DeleteFile may delete it
// again.
bool MakeMarkerFile(const std::string& path);
// Deletes, in a folder, the temporaries that saves left when they were cut
// off before their rename ("." + name + ".zezoz-save-" + six letters or
// digits, as the writer names them), for every saved name that isSaved
// accepts; returns the count.
int RemoveSaveLeftovers(const std::string& folder, const std::function<bool(const std::string&)>& isSaved);
// The same beside the file a save of path writes (past its links).
int RemoveSaveLeftoversOf(const std::string& path);
// Each line followed by CR LF.
std::string JoinLinesCRLF(const std::vector<std::string>& lines);

// A file written line by line (the log): each line CR LF, flushed at once.
// Only a regular file is opened, never waiting; it is emptied first.
int OpenLineWriter(const std::string& path);    // 0 on failure
void WriteLine(int writer, const std::string& line);
void CloseLineWriter(int writer);

//----------------------------------------------------------------------------
// Network
//----------------------------------------------------------------------------

// Milliseconds on the real monotonic clock, also in headless runs whose game
// clock is fake: sockets wait in real time, so network deadlines and the
// time a request took are readings of this clock.
int64_t NetClock();
// Every wait below pumps the window's events (PumpWindowEvents) a few times
// a second, so a request that holds the frame does not look like a hang, and
// a wait that times out returns only once its deadline has passed.
// Opens a TCP stream before the deadline (a NetClock reading); 0 on failure
// (unknown host, refused, timed out). The deadline covers the name lookup
// too; names under .invalid fail at once.
int TcpOpen(const std::string& host, int port, int64_t deadline);
// Sends everything before the deadline (a NetClock reading), and nothing
// once it has passed; never raises SIGPIPE.
bool TcpWrite(int stream, const std::string& bytes, int64_t deadline);
// Reads what is there until the peer closes, the deadline (a NetClock
// reading) passes or more than maxBytes arrive. True only when the peer
// closed; false on a timeout, an error or too many bytes (out then holds
// what arrived, at most maxBytes).
bool TcpReadAll(int stream, std::string& out, int64_t deadline, size_t maxBytes);
void TcpClose(int stream);
// Points a host name at another host and port (tests use loopback).
void RedirectHost(const std::string& host, const std::string& toHost, int toPort);

//----------------------------------------------------------------------------
// Time
//----------------------------------------------------------------------------

int32_t Millisecs();                // since program start, monotonic
void Delay(int ms);
// Local date "DD Mon YYYY" (English month) and time "HH:MM:SS", one snapshot.
void CurrentDateTime(std::string& date, std::string& time);
std::string CurrentDate();
std::string CurrentTime();

//----------------------------------------------------------------------------
// Random numbers: the one global generator; fixed courses depend on its
// exact sequence (minimal standard generator, multiplier 48271).
//----------------------------------------------------------------------------

void SeedRnd(int32_t seed);
int32_t RndSeed();                  // the current state
double RndReal();                   // [0, 1), two steps
double Rnd(double a, double b);     // between a and b, either order
int32_t Rand(int32_t lo, int32_t hi);   // inclusive, either order; one real draw
