#pragma once

// Exported by the core library; nothing uses them.
class CCore {
public:
    CCore() {}
};

int fnCore();
extern int nCore;
