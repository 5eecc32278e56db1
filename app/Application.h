#pragma once

// Plugs the application object into the executable's shell: start-up with
// the time functions, the session check, the first screen, every message,
// and the orderly end.
void installApplication();
