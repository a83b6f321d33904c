#pragma once

// The fixed-function lighting a program's frame ends with, read once from
// its context and set once in a floor's own: the enabled lights (positions in
// eye space, so they are set again under an identity model-view), the light
// model, the material, colour tracking, normalising and shading. A floor
// given these lights shades its triangles exactly as the frame does.

#include <GL/glew.h>

#include <array>
#include <vector>

namespace bench {

class FixedLighting
{
public:
    // Reads the current context.
    static FixedLighting Read()
    {
        FixedLighting state;
        GLint count = 0;
        glGetIntegerv(GL_MAX_LIGHTS, &count);
        for (GLint i = 0; i < count; ++i) {
            const GLenum name = GL_LIGHT0 + static_cast<GLenum>(i);
            if (!glIsEnabled(name))
                continue;
            Light light;
            light.name = name;
            for (std::size_t p = 0; p < kLightVectors.size(); ++p)
                glGetLightfv(name, kLightVectors[p], light.vectors[p].data());
            for (std::size_t p = 0; p < kLightScalars.size(); ++p)
                glGetLightfv(name, kLightScalars[p], &light.scalars[p]);
            state.lights.push_back(light);
        }
        glGetFloatv(GL_LIGHT_MODEL_AMBIENT, state.modelAmbient.data());
        glGetIntegerv(GL_LIGHT_MODEL_TWO_SIDE, &state.twoSide);
        glGetIntegerv(GL_LIGHT_MODEL_LOCAL_VIEWER, &state.localViewer);
        for (int side = 0; side < 2; ++side) {
            const GLenum face = side == 0 ? GL_FRONT : GL_BACK;
            for (std::size_t p = 0; p < kMaterialVectors.size(); ++p)
                glGetMaterialfv(face, kMaterialVectors[p], state.material[side][p].data());
            glGetMaterialfv(face, GL_SHININESS, &state.shininess[side]);
        }
        glGetIntegerv(GL_COLOR_MATERIAL_FACE, &state.colourFace);
        glGetIntegerv(GL_COLOR_MATERIAL_PARAMETER, &state.colourParameter);
        state.colourMaterial = glIsEnabled(GL_COLOR_MATERIAL);
        state.normalize = glIsEnabled(GL_NORMALIZE);
        glGetIntegerv(GL_SHADE_MODEL, &state.shadeModel);
        return state;
    }

    // Sets the lighting in the current context; the model-view must be the
    // identity. Lighting itself stays off until the floor enables it.
    void Apply() const
    {
        for (const Light& light : lights) {
            for (std::size_t p = 0; p < kLightVectors.size(); ++p)
                glLightfv(light.name, kLightVectors[p], light.vectors[p].data());
            for (std::size_t p = 0; p < kLightScalars.size(); ++p)
                glLightf(light.name, kLightScalars[p], light.scalars[p]);
            glEnable(light.name);
        }
        glLightModelfv(GL_LIGHT_MODEL_AMBIENT, modelAmbient.data());
        glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, twoSide);
        glLightModeli(GL_LIGHT_MODEL_LOCAL_VIEWER, localViewer);
        for (int side = 0; side < 2; ++side) {
            const GLenum face = side == 0 ? GL_FRONT : GL_BACK;
            for (std::size_t p = 0; p < kMaterialVectors.size(); ++p)
                glMaterialfv(face, kMaterialVectors[p], material[side][p].data());
            glMaterialf(face, GL_SHININESS, shininess[side]);
        }
        glColorMaterial(static_cast<GLenum>(colourFace), static_cast<GLenum>(colourParameter));
        if (colourMaterial)
            glEnable(GL_COLOR_MATERIAL);
        if (normalize)
            glEnable(GL_NORMALIZE);
        glShadeModel(static_cast<GLenum>(shadeModel));
    }

private:
    static constexpr std::array<GLenum, 5> kLightVectors = {GL_AMBIENT, GL_DIFFUSE, GL_SPECULAR, GL_POSITION,
                                                            GL_SPOT_DIRECTION};
    static constexpr std::array<GLenum, 5> kLightScalars = {GL_SPOT_EXPONENT, GL_SPOT_CUTOFF, GL_CONSTANT_ATTENUATION,
                                                            GL_LINEAR_ATTENUATION, GL_QUADRATIC_ATTENUATION};
    static constexpr std::array<GLenum, 4> kMaterialVectors = {GL_AMBIENT, GL_DIFFUSE, GL_SPECULAR, GL_EMISSION};

    struct Light
    {
        GLenum name = GL_LIGHT0;
        std::array<std::array<float, 4>, kLightVectors.size()> vectors{};
        std::array<float, kLightScalars.size()> scalars{};
    };

    std::vector<Light> lights;
    std::array<float, 4> modelAmbient{};
    GLint twoSide = 0;
    GLint localViewer = 0;
    std::array<std::array<std::array<float, 4>, kMaterialVectors.size()>, 2> material{};
    std::array<float, 2> shininess{};
    GLint colourFace = GL_FRONT_AND_BACK;
    GLint colourParameter = GL_AMBIENT_AND_DIFFUSE;
    GLboolean colourMaterial = GL_FALSE;
    GLboolean normalize = GL_FALSE;
    GLint shadeModel = GL_SMOOTH;
};

}
