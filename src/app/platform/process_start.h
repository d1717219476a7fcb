// What every process of the program (and its test and bench binaries) sets as it starts.
#pragma once

namespace process_start {

// Windows: regular expressions run without their just-in-time compiler. With MinGW's runtime a
// worker thread that matched a pattern ends by freeing Qt's per-thread JIT stack through a
// thread-local that is already gone, and the whole program falls. Every connection to the shop's
// server matches one (Qt's PostgreSQL driver reads the server's version so), and work that holds
// or waits for the shared book opens connections on threads of its own. Elsewhere nothing.
void beforeQt();

// Right after the application object is made (Qt has then taken the desktop's locale): the
// PostgreSQL client's own messages stay untranslated on a Chinese Linux desktop, so that the
// connection test can tell the operator in the program's words why a server cannot be reached.
// The program's texts are its own and never go through the system's message catalogues.
void afterQtStarted();

} // namespace process_start
