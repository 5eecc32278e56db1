/*
 * Stores the caller's callback and context, clears the last error, then starts the service
 * client's login.
 */
#include "vending/CarrierVending.h"

#include "Framework/base/PropertyManager.h"
#include "Framework/service/KivoService.h"

void CarrierVending::startAuthentication(ResultFunction resultFunction, void* resultContext)
{
    const std::string uid = PropertyManager::getProperty("UID");
    const std::string vuid = PropertyManager::getProperty("VUID");
    callback = resultFunction;
    context = resultContext;
    errorCode = 0;
    errorMessage.clear();
    // Each handler casts its void pointer back to exactly the type passed here, so cast and
    // handler must change together.
    KivoService::Startup(uid, vuid, "", uid.empty(), &Vending::onStartupSuccess, static_cast<Vending*>(this),
                         &Vending::onStartupFailure, static_cast<StartupError*>(this));
}
