#pragma once

#include <functional>
#include <string>

namespace qel {

/// Hands web and store addresses to the system, which opens them in its browser or store app.
class UrlOpener {
public:
    using Handler = std::function<bool(const std::string& url)>;

    /// False for an empty address, or when the system could not open it. Main thread only.
    static bool Open(const std::string& url);
    /// Puts `handler` in the system's place, as tests do; an empty one gives the system back.
    static void Replace(Handler handler);
};

} // namespace qel
