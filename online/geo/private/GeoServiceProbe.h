#pragma once
// The probe threads of GEOPlaceSrvRequest, for the library's own shutdown and for tests.

namespace jxgeo {

// Waits until every probe started so far has finished, at most timeoutMs; true when they have.
bool WaitForGeoProbes(int timeoutMs);
// Ends the running probes (their answers are dropped) and joins their threads.
void StopGeoProbes();

}  // namespace jxgeo
