// Another program's window for drag-and-drop tests on a real X server: a drag of a file
// starts from it, and text dropped on it is printed. It stands for a file manager and a text
// editor beside the program.
#pragma once

#include <string>

namespace XdndPeer {

// Shows a window at (X, Y) of W x H pixels. A press and a move of the left button on it drag
// File as a file URL; text dropped on it is printed as "received: " and the text on a line of
// its own, and the window then closes. Returns 0 after a drop, 1 when Millis passed first.
int Run(int argc, char** argv, const std::string& File, int X, int Y, int W, int H, int Millis);

}  // namespace XdndPeer
