/*
 * Passes an address to the replacement handler if one is set, else to SDL, and reports success as
 * a bool.
 */
#include "engine/UrlOpener.h"

#include "base/Log.h"

#include <SDL.h>

namespace qel {
namespace {

UrlOpener::Handler& Replacement()
{
    // Built on first use, so it exists whenever Open or Replace is called.
    static UrlOpener::Handler handler;
    return handler;
}

} // namespace

bool UrlOpener::Open(const std::string& url)
{
    if (url.empty())
        return false;
    if (Replacement())
        return Replacement()(url);
    if (SDL_OpenURL(url.c_str()) != 0) {
        Log::Warning("[APP] could not open {}: {}", url, SDL_GetError());
        return false;
    }
    return true;
}

void UrlOpener::Replace(Handler handler)
{
    Replacement() = std::move(handler);
}

} // namespace qel
