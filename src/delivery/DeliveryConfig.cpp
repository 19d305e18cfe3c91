/*
 * Holds one process-wide configuration that Set replaces whole and Current returns by reference.
 */
#include "delivery/DeliveryConfig.h"

namespace qel {
namespace {

DeliveryConfig current;

} // namespace

const DeliveryConfig& DeliveryConfig::Current()
{
    return current;
}

void DeliveryConfig::Set(DeliveryConfig config)
{
    current = std::move(config);
}

} // namespace qel
