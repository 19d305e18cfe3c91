#pragma once

#include "platform/Folders.h"

#include <functional>
#include <string>

namespace qel {

enum class Reachability { NotReachable, MobileData, LocalNetwork };

/// Facts about the machine that the app runs on.
namespace Device {

/// Asked anew at each call.
Reachability Network();
/// Lets the host answer Network; none goes back to asking the kernel.
void SetNetworkProbe(std::function<Reachability()> probe);
/// What the interfaces listed in a folder like /sys/class/net amount to.
Reachability NetworkOf(const Path& interfaces);

/// 128 random bits as 32 hexadecimal digits.
std::string RandomIdentifier();
/// Random, made at the first call and kept in the preferences; it says nothing about the hardware.
std::string Identifier();

} // namespace Device
} // namespace qel
