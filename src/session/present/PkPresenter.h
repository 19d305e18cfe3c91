#pragma once

#include "session/present/Presenter.h"

namespace qel {

class SessionContext;

/// The PK button (whether PK may be switched on here, and whether it is) and the own name's PK colour.
class PkPresenter : public Presenter {
public:
    explicit PkPresenter(SessionContext& session) : _session(session) {}

    void Present(GameHud& hud, const ViewMarks& changed) override;

private:
    SessionContext& _session;
};

} // namespace qel
