#pragma once

#include "base/Image.h"
#include "data/AssetPaths.h"
#include "data/KeyFile.h"
#include "engine/Engine.h"
#include "engine/render/RenderSettings.h"
#include "fx/EffectPlayer.h"
#include "testbed/driver/Frames.h"
#include "testbed/pack/PackKeys.h"
#include "testbed/pack/cast/PracticeCast.h"
#include "testbed/pack/fx/FxPack.h"
#include "testbed/support/ManualClock.h"
#include "testbed/support/TempFolder.h"

#include <gtest/gtest.h>

namespace qel::test {

/// A camera-facing sprite of `texture`, fully opaque for its life.
inline SequenceProp Billboard(std::string texture, float size = 4, float life = 1)
{
    SequenceProp s;
    s.Life = life;
    s.Flags = SequenceProp::UseBillboard;
    s.Size = testbed::Flat(size);
    s.Alpha = testbed::Flat(1);
    s.Texture = std::move(texture);
    return s;
}

/// A 96 x 96 screen over a black background, the main camera above and behind the origin looking at (0, 0, 10),
/// and a data root holding the practice pack's effects, enciphered as the PC data stores them.
class FxScene : public testing::Test {
protected:
    static constexpr Vec3 Spot{0, 0, 10};

    FxScene() : _keysBefore(KeyFile::Current())
    {
        static const KeyFile standard = KeyFile::Parse(testbed::PackKeys::Standard().ToJson(), "test keys");
        KeyFile::Install(standard);
        AssetPaths::SetDataRoot(_data.Path());
        testbed::WritePracticeFx(_data.Path());
        testbed::PracticeCast::Write(_data.Path());
        AssetPaths::Reset();
        if (!Camera::Main()) {
            Camera& made = SceneObject::Create("Main Camera").Add<Camera>();
            made.IsMain = true;
        }
        Camera& camera = *Camera::Main();
        camera.Background = Color::Black;
        camera.Object().SetPosition({0, 8, -2});
        camera.Object().LookAt(Spot);
        RenderSettings::Fog() = {};
        EffectPlayer::DrawLandFx = true;
    }
    ~FxScene() override
    {
        _engine.GetScene().Clear();
        AssetPaths::SetDataRoot({});
        KeyFile::Install(_keysBefore);
    }

    /// Writes one more enciphered effect file.
    void Put(std::string_view name, uint32_t flags, std::vector<testbed::EgpNode> nodes)
    {
        testbed::WriteFxFile(_data.Path(), name, flags, std::move(nodes));
        AssetPaths::Reset();
    }

    /// One frame of `dt` seconds, drawn.
    Image Frame(float dt = 1.f / 30)
    {
        _clock.NextFrame(dt);
        return testbed::DrawFrame(_engine);
    }
    /// Frames until `seconds` have passed; the last one's screen.
    Image Run(float seconds, float dt = 1.f / 30)
    {
        Image last;
        for (float t = 0; t < seconds; t += dt)
            last = Frame(dt);
        return last;
    }

    static int Lit(const Image& image, int threshold = 24)
    {
        int lit = 0;
        for (const Color32 p : image.Pixels)
            lit += p.R + p.G + p.B > threshold;
        return lit;
    }
    /// The middle of the lit pixels, in pixels from the bottom left; (-1, -1) when none is lit.
    static Vec2 Centre(const Image& image, int threshold = 24)
    {
        Vec2 sum(0);
        int lit = 0;
        for (int y = 0; y < image.Height; ++y)
            for (int x = 0; x < image.Width; ++x)
                if (const Color32 p = image.At(x, y); p.R + p.G + p.B > threshold) {
                    sum += Vec2(x, y);
                    ++lit;
                }
        return lit ? sum / float(lit) : Vec2(-1);
    }
    static Vec2 OnScreen(Vec3 world)
    {
        const Vec3 p = Camera::Main()->WorldToScreenPoint(world);
        return {p.x, p.y};
    }
    size_t EffectObjects()
    {
        size_t count = 0;
        for (const SceneObject* object : _engine.GetScene().TopLevel())
            count += object->Name().starts_with("Eff_") && !object->IsDestroyed();
        return count;
    }
    /// Saves the screen under the test output folder when one is asked for.
    void Save(const Image& image, std::string_view name);

    testbed::TempFolder _data;
    KeyFile _keysBefore;
    testbed::ManualClock _clock;
    /// One for the whole program: effect textures are kept for the process, as they are in the client, and
    /// would be lost with the context of an engine per test.
    static Engine& Shared()
    {
        static Engine* engine = new Engine({.Width = 96, .Height = 96});
        return *engine;
    }
    Engine& _engine = Shared();
};

} // namespace qel::test
