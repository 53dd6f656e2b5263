// Start-up of the checker of a CMS task ("Batch", "Output only", or the type that serves both and
// names which as a fourth argument):
//   realcheck-cms INPUT CORRECT_OUTPUT CONTESTANT_OUTPUT [batch|outputonly]
#ifndef REALCHECK_LIBRARY_CMS_STARTUP_H_
#define REALCHECK_LIBRARY_CMS_STARTUP_H_

namespace realcheck {

// Returns only when the command line is good and the three streams are open: the correct output
// is the answer, the contestant's the output.
void StartUpCms(int argc, char** argv);

}  // namespace realcheck

#endif  // REALCHECK_LIBRARY_CMS_STARTUP_H_
