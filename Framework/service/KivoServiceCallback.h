#pragma once

// A service request's success or failure function. It is called on the UI
// thread with a new CallbackData (as void*) that it owns and deletes.
using ServiceCallback = void (*)(void*);
