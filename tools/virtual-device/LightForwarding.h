#pragma once

namespace vdev {

// Makes the hidapi functions serve the light of lumastrand-virtual-light whenever its socket is
// there. A light that does not answer within the command timeout, or refuses the connection
// because it has all the editors it takes, counts as unplugged; so does, once a light was seen,
// a light that went away. The simulated bus serves only while no light was ever seen and no
// light's socket answers.
void forwardToLight();

} // namespace vdev
