#pragma once

namespace vistrel {

// The processor time the calling thread has used so far, in ms: unlike a wall clock, it leaves out the
// time other work on the machine holds the cores. A steady wall clock where the platform has no such
// clock.
double ThreadCpuMs();

} // namespace vistrel
