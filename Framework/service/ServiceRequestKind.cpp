/*
 * Copies a kind's table name into an owned string for the log.
 */
#include "Framework/service/ServiceRequestKind.h"

std::string serviceRequestKindName(int kind)
{
    return std::string(serviceRequestKindText(kind));
}
