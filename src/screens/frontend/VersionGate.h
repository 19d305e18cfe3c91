#pragma once

#include "base/Task.h"
#include "delivery/AppUpdater.h"

#include <functional>
#include <optional>
#include <string>

namespace qel {

class Button;
class FrontEnd;
class RectTransform;
class TextLabel;

/// Before anything else, asks the patch server whether a newer build of the app exists and, when one does,
/// offers it on a modal card: a mandatory update can only be installed or the app quit, an optional one can be
/// postponed. Accepting downloads the package and hands it to the platform's installer.
class VersionGate {
public:
    /// Seconds that the version request may take.
    static constexpr float ManifestTimeout = 8;
    /// Seconds after which a return to the app is assumed when the platform opened nothing.
    static constexpr float ReturnGrace = 2;

    explicit VersionGate(FrontEnd& frontEnd) : _frontEnd(frontEnd) {}

    /// Runs the check to its end. False when the player quit on a mandatory update: nothing may run after it.
    Task<bool> CheckAppVersionGate();

    static std::string VersionGateText(int32_t local, const AppUpdater::Remote& remote, std::string_view note);
    void ShowVersionGate(std::string body, std::string_view primary, std::string_view secondary,
                         std::function<void(bool)> choice);
    void SetVersionGateBusy(std::string text);
    void HideVersionGate();
    bool IsShown() const;

    TextLabel* Body() const { return _body; }

private:
    void Build();
    Task<> WaitForAppReturn();

    FrontEnd& _frontEnd;
    RectTransform* _root = nullptr;
    TextLabel* _body = nullptr;
    Button* _primary = nullptr;
    Button* _secondary = nullptr;
    TextLabel* _primaryText = nullptr;
    TextLabel* _secondaryText = nullptr;
    std::function<void(bool)> _choice;
};

} // namespace qel
