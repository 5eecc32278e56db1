#pragma once

#include "vending/Vending.h"

// The carrier's login: the stored user id (UID) and the phone number (VUID);
// a new account is asked for while no user id is stored.
class CarrierVending : public Vending {
public:
    void startAuthentication(ResultFunction callback, void* context) override;
};
