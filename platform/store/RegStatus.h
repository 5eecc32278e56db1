#pragma once

namespace plat {

enum class RegRoot {
    LocalMachine,
    CurrentUser,
};

enum class RegStatus {
    Ok,
    NotFound,        // no such key or value, or an index past the end
    InvalidArgument, // empty or malformed key path, key not open, deleting a root
    IoError,         // the change is made in memory but the store file could not be written
};

// What was found on disk when a root was first used.
enum class RegLoadState {
    NotLoaded,
    Loaded,  // read from its file
    Missing, // no file yet: started empty (and seeded)
    Corrupt, // truncated, unreadable or not ours: started empty, the file kept until a write succeeds
};

// How a key is made.
enum class RegKeyOption {
    Persistent,
    Volatile, // memory only, with every key beneath it; keys made on the way to it stay persistent
};

} // namespace plat
