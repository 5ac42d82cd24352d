#pragma once

namespace vdev {

// Makes the hidapi functions serve the light of lumastrand-virtual-light whenever its socket
// answers. Once a light was seen, a light that went away counts as unplugged rather than
// handing the editor over to the simulated bus.
void forwardToLight();

} // namespace vdev
