// Start-up: the command line, the result file's name and the three streams, before the checker's
// own work begins.
#ifndef REALCHECK_LIBRARY_STARTUP_H_
#define REALCHECK_LIBRARY_STARTUP_H_

namespace realcheck {

// Returns only when the command line is good and the three streams are open.
void StartUp(int argc, char** argv);

}  // namespace realcheck

#endif  // REALCHECK_LIBRARY_STARTUP_H_
