/*
 * Builds a unit sphere once, in the constructor, from sine and cosine tables of the angle around
 * the z axis (theta, one step per slice) and the angle from the top pole (phi, one step per
 * stack). Each vertex's normal equals its position, so Draw and DrawWireframe only scale and
 * translate. The caps are triangle fans around the poles and the bands between them form one quad
 * strip, each kept in its own list.
 */
#include "gl/GLSphere.h"

#include "gl/GLBeginEndScope.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>

namespace {

constexpr int maximumDivisions = 239;

struct Angle
{
    float sine;
    float cosine;
};

// count + 1 entries, entry i at the angle i * step, so the last entry is the full sweep and can
// differ from the first by rounding.
std::vector<Angle> Angles(int count, float step)
{
    std::vector<Angle> angles(count + 1);
    for (int i = 0; i <= count; ++i) {
        float angle = static_cast<float>(i) * step;
        angles[i] = {std::sin(angle), std::cos(angle)};
    }
    return angles;
}

// Spherical coordinates about z: theta 0 with phi pi / 2 gives (0, 1, 0), and phi 0 gives the top
// pole.
GLSphere::Vertex UnitVertex(const Angle& theta, const Angle& phi)
{
    float x = theta.sine * phi.sine;
    float y = theta.cosine * phi.sine;
    float z = phi.cosine;
    return {{x, y, z}, {x, y, z}};
}

void SendPosition(const GLSphere::Vertex& vertex, float x, float y, float z, float radius)
{
    glVertex3f(vertex.position[0] * radius + x, vertex.position[1] * radius + y, vertex.position[2] * radius + z);
}

void Send(const GLSphere::Vertex& vertex, float x, float y, float z, float radius)
{
    glNormal3fv(vertex.normal);
    SendPosition(vertex, x, y, z, radius);
}

}

GLSphere::GLSphere(int slices, int stacks)
{
    slices = std::min(slices, maximumDivisions);
    stacks = std::min(stacks, maximumDivisions);
    if (slices < 2 || stacks < 1)
        throw std::invalid_argument("Sphere: number of stacks and/or slices invalid.");

    const float pi = std::numbers::pi_v<float>;
    std::vector<Angle> theta = Angles(slices, 2.0f * pi / static_cast<float>(slices));
    // The last theta entry is made equal to the first, so each ring ends exactly where it starts
    // despite rounding in sin and cos of 2 pi.
    theta[slices] = theta[0];
    std::vector<Angle> phi = Angles(stacks, pi / static_cast<float>(stacks));
    // The poles lie exactly on the axis.
    phi[0].sine = 0.0f;
    phi[stacks].sine = 0.0f;

    topCap.push_back({{0, 0, 1}, {0, 0, 1}});
    // The top ring runs backwards in theta: increasing theta turns clockwise seen from above, so
    // this order makes the fan counterclockwise seen from outside, as the forward bottom ring is
    // seen from below.
    for (int i = slices; i >= 0; --i)
        topCap.push_back(UnitVertex(theta[i], phi[1]));
    bottomCap.push_back({{0, 0, -1}, {0, 0, -1}});
    for (int i = 0; i <= slices; ++i)
        bottomCap.push_back(UnitVertex(theta[i], phi[stacks - 1]));
    // All bands go into one strip: between bands it folds back along the
    // seam at theta 0 in a quad of no area.
    for (int j = 1; j <= stacks - 2; ++j) {
        for (int i = 0; i <= slices; ++i) {
            // Each pair is the lower ring (phi j + 1) first and then the upper, which fixes the
            // strip's winding.
            body.push_back(UnitVertex(theta[i], phi[j + 1]));
            body.push_back(UnitVertex(theta[i], phi[j]));
        }
    }
}

void GLSphere::Draw(float x, float y, float z, float radius) const
{
    for (const std::vector<Vertex>* cap : {&topCap, &bottomCap}) {
        GLBeginEndScope fan(GL_TRIANGLE_FAN);
        for (const Vertex& vertex : *cap)
            Send(vertex, x, y, z, radius);
    }
    GLBeginEndScope strip(GL_QUAD_STRIP);
    for (const Vertex& vertex : body)
        Send(vertex, x, y, z, radius);
}

void GLSphere::DrawWireframe(float x, float y, float z, float radius) const
{
    {
        GLBeginEndScope lines(GL_LINES);
        for (const std::vector<Vertex>* cap : {&topCap, &bottomCap}) {
            for (auto ring = cap->begin() + 1; ring != cap->end(); ++ring) {
                Send(cap->front(), x, y, z, radius);
                Send(*ring, x, y, z, radius);
            }
        }
    }
    // For even k, the quad of the strip is k, k + 1, k + 3, k + 2 in order around it; stepping by
    // two outlines each quad once, the folds between bands included.
    for (size_t k = 0; k + 4 <= body.size(); k += 2) {
        GLBeginEndScope loop(GL_LINE_LOOP);
        for (size_t corner : {k, k + 1, k + 3, k + 2})
            SendPosition(body[corner], x, y, z, radius);
    }
}
