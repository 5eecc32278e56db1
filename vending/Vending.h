#pragma once

#include "Framework/service/StartupError.h"
#include "vending/AuthInfo.h"

#include <memory>

// The subscriber's start-up login: a static facade over the one
// implementation object. The service client fills the StartupError part
// (errorCode, errorMessage) before it reports a failure. UI thread only.
class Vending : public StartupError {
public:
    using ResultFunction = void (*)(AuthInfo* info, void* context);

    virtual ~Vending() = default;
    Vending(const Vending&) = delete;
    Vending& operator=(const Vending&) = delete;

    // True when the object exists afterwards.
    static bool init();
    // False without the object or with a null callback. The result comes
    // later through `callback`, on the UI thread, once per login; a second
    // call replaces the remembered callback and context.
    static bool authenticate(ResultFunction callback, void* context);
    static void cleanup();
    static Vending* getInstance() { return instance.get(); }

    virtual void startAuthentication(ResultFunction callback, void* context) = 0;

    // The functions handed to the service client: `data` is the object for
    // success and its StartupError part for failure.
    static void onStartupSuccess(void* data);
    static void onStartupFailure(void* data);

protected:
    Vending() = default;

    ResultFunction callback = nullptr;
    void* context = nullptr; // the caller's, not owned

private:
    // Hands one result to the caller and forgets the callback, so no second
    // result of the same login reaches it.
    void report(const AuthInfo& info);

    static std::unique_ptr<Vending> instance;
};
