// Screen classes, the HUD shift on screens with cut-outs, and the camera distance applied at start.
#include <gtest/gtest.h>

#include "input/CameraSettings.h"
#include "input/ScreenResolution.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Scene.h"

using namespace hr;

namespace {

// Puts screens of chosen pixel sizes into throwaway scenes and checks the class, the HUD shift and
// the camera distance that follow from them. MakeScreen sets the size in the shared Input state
// and then builds a ScreenResolution, which the static instance pointer exposes while its scene
// lives. CameraSettings takes its distance from that screen in the first frame, so the screen is
// built first. The pitch limit test needs no screen at all.
struct ScreenCase {
    int width, height;
    bool simulateCutouts;
    AspectRatio aspect;
    bool hasCutouts;
    // Expected shifts are a thirtieth of the height: 2340 / 30 = 78 and 1920 / 30 = 64.
    float hudShift;
};

class ScreenFitting : public ::testing::Test {
protected:
    // The screen size is static Input state that outlives each scene, so it is put back for later
    // tests.
    void TearDown() override { Input::SetScreenSize(1080, 1920); }

    // The size is set before Instantiate because the component has already read it when
    // Instantiate returns. The returned pointer belongs to the scene and must not be used after
    // it.
    ScreenResolution* MakeScreen(Scene& scene, int width, int height, bool simulate = false) {
        Input::SetScreenSize(width, height);
        ScreenResolution* screen = nullptr;
        scene.Instantiate([&](Scene& s) {
            GameObject* o = s.CreateObject("ScreenResolution");
            screen = o->AddComponent<ScreenResolution>();
            screen->simulateCutouts = simulate;
            // Four different distances, so a camera position alone shows which class was chosen.
            screen->camDist_4_3 = -40.0f;
            screen->camDist_3_2 = -30.0f;
            screen->camDist_16_9 = -20.0f;
            screen->camDist_19_9 = -10.0f;
            return o;
        });
        return screen;
    }
};

// Height over width decides the class: 2340 / 1080 is about 2.17, above 2, so it is the tallest
// class. 2048 / 1536 is about 1.33 and still expects ASPR_3_2; no row here expects ASPR_4_3.
TEST_F(ScreenFitting, ClassesCutoutsAndHudShiftFollowTheRatio) {
    const ScreenCase cases[] = {
        {1080, 1920, false, AspectRatio::ASPR_16_9, false, 0.0f},
        {1080, 2340, false, AspectRatio::ASPR_19_9, true, 78.0f},
        {1080, 2160, false, AspectRatio::ASPR_16_9, false, 0.0f},  // exactly 2 : 1 is not taller
        {1000, 1600, false, AspectRatio::ASPR_3_2, false, 0.0f},   // exactly 1.6 stays in the lower class
        {1536, 2048, false, AspectRatio::ASPR_3_2, false, 0.0f},
        {1920, 1080, false, AspectRatio::ASPR_3_2, false, 0.0f},   // landscape
        {1080, 1920, true, AspectRatio::ASPR_16_9, false, 64.0f},  // simulated cut-outs shift anyway
    };
    for (const ScreenCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        Scene scene;
        ScreenResolution* screen = MakeScreen(scene, c.width, c.height, c.simulateCutouts);
        EXPECT_EQ(ScreenResolution::instance, screen);
        EXPECT_EQ(screen->pxWidth, c.width);
        EXPECT_EQ(screen->pxHeight, c.height);
        EXPECT_EQ(screen->aspect, c.aspect);
        EXPECT_EQ(screen->hasCutouts, c.hasCutouts);
        EXPECT_FLOAT_EQ(screen->GetHudDownShift(), c.hudShift);
    }
    // The last scene ended with the loop body, and its screen must have cleared the static
    // pointer.
    EXPECT_EQ(ScreenResolution::instance, nullptr);
}

TEST_F(ScreenFitting, DistanceOfEachClassAndOfAnUnknownValue) {
    Scene scene;
    ScreenResolution* screen = MakeScreen(scene, 1080, 1920);
    const std::pair<AspectRatio, float> table[] = {{AspectRatio::ASPR_4_3, -40.0f},
                                                   {AspectRatio::ASPR_3_2, -30.0f},
                                                   {AspectRatio::ASPR_16_9, -20.0f},
                                                   {AspectRatio::ASPR_19_9, -10.0f},
                                                   {static_cast<AspectRatio>(9), -30.0f}};
    for (auto [aspect, distance] : table) {
        // Overwriting the class without a new frame works only while GetCamDistance looks at the
        // field on each call. The value 9 matches no class and gets the 3:2 distance.
        screen->aspect = aspect;
        EXPECT_FLOAT_EQ(screen->GetCamDistance(), distance);
    }
}

TEST_F(ScreenFitting, CameraTakesTheClassDistanceWhenItStarts) {
    Scene scene;
    MakeScreen(scene, 1080, 2340);
    CameraSettings* settings = nullptr;
    Camera* camera = nullptr;
    GameObject* cameraObject = nullptr;
    scene.Instantiate([&](Scene& s) {
        GameObject* pivot = s.CreateObject("CameraDollyPitch");
        cameraObject = s.CreateObject("GameCamera", pivot);
        // The starting z equals none of the four class distances, so the move is visible; x and y
        // must survive it.
        cameraObject->localPosition = {3.0f, 4.0f, -565.0f};
        camera = cameraObject->AddComponent<Camera>();
        settings = cameraObject->AddComponent<CameraSettings>();
        return pivot;
    });
    EXPECT_EQ(CameraSettings::Instance, settings);
    EXPECT_EQ(settings->GetGameCam(), camera);
    EXPECT_FLOAT_EQ(cameraObject->localPosition.Get().z, -565.0f);  // not before the first frame
    scene.Frame(1.0f / 60.0f);
    EXPECT_EQ(cameraObject->localPosition, glm::vec3(3.0f, 4.0f, -10.0f));
}

// A bad pair is replaced as a whole: 10 and 50 become 90 and 15, though each alone could be a
// valid angle. The down limit has to be the larger one.
TEST_F(ScreenFitting, UnusablePitchLimitsFallBackWithAMessage) {
    struct LimitCase {
        float down, up;
        float expectDown, expectUp;
        bool warned;
    };
    const LimitCase cases[] = {
        {80.0f, -30.0f, 80.0f, -30.0f, false},  // a signed range is fine
        {10.0f, 50.0f, 90.0f, 15.0f, true},     // wrong order
        {120.0f, 15.0f, 90.0f, 15.0f, true},    // beyond straight down
        {NAN, 15.0f, 90.0f, 15.0f, true},
    };
    for (const LimitCase& c : cases) {
        Scene scene;
        // Opened before Instantiate, since the limits are checked and the message logged in there,
        // and anew per case so that an earlier message cannot count.
        LogCapture log;
        CameraSettings* settings = nullptr;
        scene.Instantiate([&](Scene& s) {
            GameObject* o = s.CreateObject("GameCamera");
            settings = o->AddComponent<CameraSettings>();
            settings->CameraDownLimit = c.down;
            settings->CameraUpLimit = c.up;
            return o;
        });
        EXPECT_FLOAT_EQ(settings->CameraDownLimit, c.expectDown);
        EXPECT_FLOAT_EQ(settings->CameraUpLimit, c.expectUp);
        EXPECT_EQ(log.Contains("pitch limits"), c.warned);
    }
}

}  // namespace
