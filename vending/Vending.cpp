/*
 * Owns the single login object and turns the service client's reports into one AuthInfo for the
 * caller. The callback stored by startAuthentication marks a login as pending: the first handler
 * to run uses it up in report, and later ones find null and return.
 */
#include "vending/Vending.h"

#include "Framework/service/KivoService.h"
#include "vending/CarrierVending.h"

std::unique_ptr<Vending> Vending::instance;

bool Vending::init()
{
    if (!instance)
        instance = std::make_unique<CarrierVending>();
    return true;
}

bool Vending::authenticate(ResultFunction callback, void* context)
{
    if (!instance || !callback)
        return false;
    instance->startAuthentication(callback, context);
    return true;
}

void Vending::cleanup()
{
    // The service client must not report into a freed object.
    if (instance)
        KivoService::clearStartup();
    instance.reset();
}

void Vending::report(const AuthInfo& info)
{
    const ResultFunction function = callback;
    void* const argument = context;
    // Cleared before the call, so a callback that starts another login does not lose the one it
    // has just stored.
    callback = nullptr;
    context = nullptr;
    AuthInfo copy = info;
    function(&copy, argument);
}

void Vending::onStartupSuccess(void* data)
{
    auto* self = static_cast<Vending*>(data);
    if (!self || !self->callback)
        return;
    self->report(AuthInfo{true, 0, ""});
}

void Vending::onStartupFailure(void* data)
{
    auto* error = static_cast<StartupError*>(data);
    if (!error)
        return;
    auto* self = static_cast<Vending*>(error);
    if (!self->callback)
        return;
    self->report(AuthInfo{false, self->errorCode, self->errorMessage});
}
