#pragma once

#include "engine/scene/Component.h"

#include <filesystem>

namespace qel::testbed {

/// Tells a script outside the process what the client shows, so that it can tap by name rather than by a
/// guessed place and check that a step reached what it meant to. A few times a second it writes a text file,
/// whole, by renaming a finished copy over it; points are window pixels from the top left, as X input takes them.
///
///     frame N                          frames drawn so far
///     world 0|1 MAP                    whether a character stands in the world, and on which map
///     money N, locker N, hp N/N, mp N/N, exp N, trading 0|1, party N, quests N
///     bag ID COUNT X Y NAME            one line per item in the bag, at its cell
///     actor KIND ID X Y|off [dead] NAME   monsters, NPCs and other players by their server id: where the
///                                      middle of the body shows
///     target NAME                      the chosen actor
///     target-range N                   and how far it stands from the own character, in world units
///     widget X Y W H PATH              every active box, PATH its names from the top joined by '/'
///     text X Y PATH :: TEXT            every live label that shows text, without markup
class Probe : public Component {
public:
    Probe(SceneObject& object, std::filesystem::path file);

private:
    void Write();

    std::filesystem::path _file;
    float _next = 0;
    long _frames = 0;
};

} // namespace qel::testbed
