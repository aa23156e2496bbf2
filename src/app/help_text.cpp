/*
 * Holds the program's help as one string literal and hands out a view of it. Nothing is built,
 * formatted or allocated when it is asked for, and no state is kept, so calls may come at any time
 * and in any order. The literal lives as long as the process, so a caller may keep the view
 * without copying the text. The defaults in it are plain words that no code fills in, so a changed
 * default has to be changed here as well.
 */
#include "app/help_text.h"

namespace app {

// The raw literal starts on the same line as its opening, so the first character is the U of
// Usage; a line break there would print an empty line first. It ends with a newline after the last
// exit status, so a caller need not add one. Backslashes and quotes stand for themselves inside,
// but a closing parenthesis directly followed by a double quote would end the text early. The
// 540x960 given for --size repeats kOffscreenScreen in pictures.cpp, and nothing checks that the
// two agree.
std::string_view HelpText() {
    // Written out whole rather than laid out by the parser: a player reads it in a terminal,
    // help2man turns it into the manual page, and both want it to read as written.
    return R"(Usage: hoophop [OPTION]...
  or:  hoophop --check-scenes [FILE]...
Play Hoop Hop, a 3D arcade basketball race, in a window with the mouse; or run
it headless, for tests, benchmarks and the autoplay bot; or check scene files.

Running:
      --headless          run without a window, at a fixed 1/60 s frame
      --fullscreen        start the window fullscreen (F11 or Alt+Enter toggle)
      --size WxH          the screen a headless run lays out at, in pixels
                            (default 540x960); a window's size in points
      --scene NAME        start in the scene NAME instead of the start-up scene
      --seconds S         stop a headless run after S seconds of game time
                            (default 60; 150 with --autoplay)
      --frames N          stop a headless run after N frames
      --seed N            seed all of the game's randomness with N
      --data-dir DIR      keep the save, the settings and the logs in DIR
      --content DIR       read scenes/, prefabs/ and assets/ from DIR
      --verbose           also write debug lines to the console

Input and recording:
      --input FILE        play a scripted input timeline, or replay a recording
      --record FILE       record this run to FILE, to replay with --input
      --state-hashes FILE  write the state hash after every frame to FILE

The autoplay bot:
      --autoplay MODE     let the bot play a level; MODE is win or lose
      --power P           the power the bot throws at, 0 to 1 (default 0.75)
      --levels N          play N levels in a row, alternating win and lose
      --shots DIR         save a screenshot of each screen the bot passes in DIR

Pictures and sound:
      --screenshot FILE   draw the frame at --at into the PNG FILE and exit
      --at S              the game time of --screenshot, in seconds (default 0)
      --samples N         anti-aliasing samples: 0, 2, 4 or 8 (default: 4 on a
                            GPU, none on a software renderer)
      --fps               log the frame rate and where a frame's time goes
      --audio-out FILE    with --headless: write the whole mix to the WAV FILE

Level design:
      --check-scenes [FILE]...  check these scene and prefab files (all of them
                            when none is named) and exit
      --print-schema      write a JSON Schema of scene and prefab files and exit
      --watch             reload the running scene when one of its files changes

  -h, --help              show this help and exit
      --version           show the version and exit

Environment:
  HOOPHOP_DATA_DIR      the data folder when there is no --data-dir (default:
                        $XDG_DATA_HOME/hoophop, else ~/.local/share/hoophop)
  HOOPHOP_CONTENT_DIR   the content folder when there is no --content
  HOOPHOP_FONT_DIR      a folder holding DejaVuSans.ttf and DejaVuSans-Bold.ttf
                        (default: fontconfig's DejaVu Sans)

Exit status:
  0      the run ended as asked (--autoplay: the level went as asked)
  1      an error: a file, a folder or a scene that cannot be used, a scene
         that --check-scenes finds wrong, or a level --autoplay did not get
  2      a usage error: an unknown option or a bad value
  3      --autoplay: the game time ran out before the level ended
  128+N  ended by signal N: 130 for Ctrl-C, 143 for SIGTERM
)";
}

}  // namespace app
