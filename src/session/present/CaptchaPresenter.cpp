/*
 * Opens or closes the security prompt to match the session's captcha state, and does so only on a
 * Captcha mark.
 */
#include "session/present/CaptchaPresenter.h"

#include "session/SessionContext.h"
#include "session/View.h"
#include "session/combat/StatusMessages.h"
#include "session/present/WhileAlive.h"
#include "view/hud/GameHud.h"
#include "view/hud/SecurityCheck.h"

namespace qel {

void CaptchaPresenter::Present(GameHud& hud, const ViewMarks& changed)
{
    if (!changed.Has(View::Captcha))
        return;
    const StatusMessages& news = _session.Get<StatusMessages>();
    if (!news.CaptchaOpen()) {
        hud.Security().HideCaptcha();
        return;
    }
    // The answer comes after this call has returned, so the callback goes through WhileAlive and
    // looks the topic up again instead of keeping the local reference.
    hud.Security().ShowCaptcha(news.CaptchaCode(), news.CaptchaEndsAt(),
                               WhileAlive(_session, [this](const std::string& typed) {
                                   _session.Get<StatusMessages>().AnswerCaptcha(typed);
                               }));
}

} // namespace qel
