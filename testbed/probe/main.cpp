// qel-probed: the client as it ships, with a probe that writes what it shows to the file named by QEL_PROBE, for
// scripts that play it in a real window.
#include "app/ClientMain.h"
#include "engine/Engine.h"
#include "engine/scene/SceneObject.h"
#include "testbed/probe/Probe.h"

#include <cstdlib>

int main(int argc, char** argv)
{
    return qel::RunClient(argc, argv, [](qel::Engine&) {
        const char* file = std::getenv("QEL_PROBE");
        if (!file || !*file)
            return;
        qel::SceneObject& object = qel::SceneObject::Create("Probe");
        object.SurviveReloads();
        object.Add<qel::testbed::Probe>(file);
    });
}
