/*
 * Loads shader programs by name and checks that they can be fetched again, that a taken name is
 * refused and that bad input raises an AssertionError. Programs are filed in process-wide stores,
 * so the fixture empties these around each test.
 */
#include <gtest/gtest.h>

#include "platform/engine/base/Assert.hpp"
#include "platform/engine/shader/ShaderCache.hpp"
#include "src/data/ShaderPrograms.hpp"
#include "src/korin/shader/Shader.hpp"

namespace {

const char* kVertex = "void main() { gl_Position = u_pMatrix * a_position; }";
const char* kFragment = "void main() { gl_FragColor = vec4(1.0); }";

class ShaderTest : public ::testing::Test {
protected:
    // Both stores are cleared, since Shader::get also reaches the engine's own programs.
    void SetUp() override {
        engine::ShaderCache::instance().reset();
        korin::Shader::reset();
    }
    // Clears again afterwards, so that no name stays taken for later tests in the process.
    void TearDown() override { SetUp(); }
};

TEST_F(ShaderTest, LoadsTheSevenProgramsFromTheirSources) {
    korin::ShaderPrograms::load();
    for (const std::string& name : korin::ShaderPrograms::names()) {
        auto program = korin::Shader::get(name);
        ASSERT_NE(program, nullptr) << name;
        EXPECT_NE(program->vertexSource().find("u_pMatrix * a_position"), std::string::npos);
    }
    EXPECT_NE(korin::Shader::get("gray")->fragmentSource().find("0.299, 0.587, 0.114"), std::string::npos);
    EXPECT_NE(korin::Shader::get("mask")->fragmentSource().find("u_alpha_texture"), std::string::npos);
    for (const char* uniform : {"resolution", "blurRadius", "sampleNum"})
        EXPECT_NE(korin::Shader::get("blur")->fragmentSource().find(uniform), std::string::npos) << uniform;
}

TEST_F(ShaderTest, SecondLoadUnderANameFailsAndKeepsTheFirst) {
    korin::Shader::load("outline", kVertex, kFragment);
    auto first = korin::Shader::get("outline");
    // The second source differs from the first, so a silent overwrite could not pass for success.
    EXPECT_THROW(korin::Shader::load("outline", kVertex, "void main() { gl_FragColor = vec4(0.0); }"),
                 korin::AssertionError);
    EXPECT_EQ(korin::Shader::get("outline"), first);
}

TEST_F(ShaderTest, UnknownNameIsAnAssertionAndEngineProgramsAreReached) {
    EXPECT_THROW(korin::Shader::get("nobody-filed-this"), korin::AssertionError);
    EXPECT_NE(korin::Shader::get(engine::ShaderCache::kDefault), nullptr);
    // An empty fragment source is refused, and the failed load must not leave the name filed, as
    // the next line checks.
    EXPECT_THROW(korin::Shader::load("broken", kVertex, ""), korin::AssertionError);
    EXPECT_THROW(korin::Shader::get("broken"), korin::AssertionError);
}

}  // namespace
