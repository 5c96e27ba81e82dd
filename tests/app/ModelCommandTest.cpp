// The character changed while the game runs: `model NAME` loads
// Models/NAME.fbx with the start-up's log lines, a file that cannot be read
// keeps the model, a model drawn at a height no one wants is warned about,
// and ModelFit set in the console stands the model up again at once.
#include "model/FbxTestFiles.h"
#include "support/EngineSession.h"

#include <gtest/gtest.h>

namespace {

class ModelCommand : public testing::Test, public EngineSession {
public:
    void SetUp() override
    {
        ASSERT_TRUE(Start("[display]\nWindowWidth=320\nWindowHeight=240\n[game]\nDebug=1\n"));
        folder.Write("Models/figure.fbx", AsciiFbxWithAxes(UprightBox(0.4, 1.8, 0.3), 1, 2, 1, 100));
    }
    void TearDown() override { Stop(); }
};

TEST_F(ModelCommand, LoadsWarnsAndFitsAtOnce)
{
    Submit(L"model figure");
    EXPECT_TRUE(ConsoleHas(L"Loaded FBX scene from file 'figure.fbx' (FBX v7.4.0)"));
    EXPECT_TRUE(ConsoleHas(L"Model 'figure.fbx' stands 0.00048 m tall in the game")) << "a metre export at the fixed rule, and on its side";
    EXPECT_TRUE(ConsoleHas(L"ModelFit=1"));
    const Model& model = ctx.character;
    EXPECT_EQ(model.source, "figure.fbx");
    EXPECT_EQ(model.indices.size(), 36u);
    EXPECT_FALSE(model.fit.has_value());

    Submit(L"set ModelFit 1");
    EXPECT_TRUE(ConsoleHas(L"Model 'figure.fbx' fitted: 1.8 units tall, up +Y, front +Z, 100 cm a unit"));
    EXPECT_TRUE(ctx.character.fit.has_value());

    const size_t triangles = ctx.character.indices.size();
    for (const wchar_t* line : {L"model missing", L"model ../config", L"model"}) {
        Submit(line);
        EXPECT_EQ(ctx.character.source, "figure.fbx") << "a refused file keeps the model";
        EXPECT_EQ(ctx.character.indices.size(), triangles);
    }
    EXPECT_TRUE(ConsoleHas(L"Call to FbxImporter::Initialize() failed! error: file not found"));
    EXPECT_TRUE(ConsoleHas(L"Usage: model NAME"));
}

} // namespace
