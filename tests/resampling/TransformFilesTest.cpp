/*
 * Tests how transform files are read: MetaFile parses lines of key = value text, and ReadAffine,
 * ReadPermuteAndFlip and the BSplineDisplacement constructor build transforms from it. The cases
 * check comments, CR LF line ends and blanks under a decimal-comma locale, the permutation's axes
 * and signs, the cubic B-spline's weights, and that every malformed file, and a file that cannot
 * be opened, throws std::runtime_error.
 */
#include "BSplineDisplacement.h"
#include "LinearTransforms.h"
#include "MetaFile.h"
#include "support/ScopedDecimalCommaLocale.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>

namespace {

using Reader = std::function<void(const MetaFile&)>;

// Each reader is wrapped in one function type so the malformed cases can pair a text with the
// reader that must refuse it.
const Reader ReadsPermutation = [](const MetaFile& file) { ReadPermuteAndFlip(file); };
const Reader ReadsAffine = [](const MetaFile& file) { ReadAffine(file); };
const Reader ReadsBSpline = [](const MetaFile& file) { BSplineDisplacement displacement(file); };

const char* const Permutation = "Transform = PermuteAndFlip\nPermutation = 2 0 1\nFlip = 0 1 0\n";
// A grid of two points along x and one in y and z, origin 0, spacing 1; each use appends its own
// displacement lines.
const char* const BSplineGrid = "Transform = BSpline\nGridSize = 2 1 1\nGridOrigin = 0 0 0\nGridSpacing = 1 1 1\n";

}

TEST(TransformFilesTest, ReadsKeysValuesCommentsAndLineEndsInTheCLocale)
{
    // Under a locale whose decimal mark is a comma, 2.5 and 3.25 must still be read with a point.
    ScopedDecimalCommaLocale comma;
    MetaFile file("# a comment\r\n\n  Transform =  Affine \r\nMatrix = 1 0 0 0 2.5 0 0 0 -1e-1\nOffset =1 -2 3.25");
    AffineMap map = ReadAffine(file);
    std::array<double, 3> moved = map.Apply({1, 2, 3});
    EXPECT_DOUBLE_EQ(moved[0], 2);
    EXPECT_DOUBLE_EQ(moved[1], 3);
    // The matrix scales by 1, 2.5 and -0.1 and the offset is (1, -2, 3.25): (1, 2, 3) becomes (2,
    // 3, 2.95).
    EXPECT_DOUBLE_EQ(moved[2], 2.95);
}

TEST(TransformFilesTest, PermutationTakesEachAxisFromItsSourceAndFlipsItsSign)
{
    std::array<double, 3> moved = ReadPermuteAndFlip(MetaFile(Permutation)).Apply({1, 2, 3});
    // Output axis i takes input axis Permutation[i], negated where Flip is set: (1, 2, 3) gives
    // input[2] = 3, then -input[0] = -1, then input[1] = 2.
    EXPECT_EQ(moved, (std::array<double, 3>{3, -1, 2}));
}

TEST(TransformFilesTest, BSplineDisplacementIsTheCubicSplineOfItsCoefficients)
{
    // One control point at x = 0 beside a zero one, on a grid one point
    // thick in y and z (weight 4/6 each): along x the spline's weights are
    // 4/6 at the point, 1/6 one spacing away and 0 two away.
    BSplineDisplacement displacement(MetaFile(std::string(BSplineGrid) +
                                              "DisplacementX = 13.5 0\nDisplacementY = 0 0\nDisplacementZ = 0 0\n"));
    EXPECT_FALSE(displacement.IsZero());
    // At x = 0 the shift is 13.5 * 4/6 * 4/6 * 4/6 = 4; at x = -0.5 the x weight is 2/3 - 0.25 +
    // 0.0625, so 13.5 * 4/9 * 0.479... = 2.875; at 1e300 no control point is near and the shift is
    // 0.
    const double expected[][2] = {{0, 4}, {1, 1}, {-1, 1}, {2, 0}, {-2, 0}, {-0.5, 2.875}, {1e300, 0}};
    for (const auto& [x, dx] : expected) {
        std::array<double, 3> point{x, 0, 0};
        displacement.Displace(point);
        EXPECT_DOUBLE_EQ(point[0], x + dx) << x;
    }
}

TEST(TransformFilesTest, MalformedFilesAreRefused)
{
    const struct
    {
        std::string text;
        Reader reader;
    } cases[] = {
        {"Transform Affine\n", ReadsAffine},
        {" = Affine\n", ReadsAffine},
        {"Transform = Affine\nTransform = Affine\n", ReadsAffine},
        {"Transform = Affine\nMatrix = 1 0 0 0 1 0 0 0\nOffset = 0 0 0\n", ReadsAffine},
        {"Transform = Affine\nMatrix = 1 0 0 0 1 0 0 0 1 0\nOffset = 0 0 0\n", ReadsAffine},
        {"Transform = Affine\nMatrix = 1 0 0 0 1 0 0 0 x\nOffset = 0 0 0\n", ReadsAffine},
        {"Transform = Affine\nMatrix = 1 0 0 0 1 0 0 0 1,5\nOffset = 0 0 0\n", ReadsAffine},
        {"Transform = Affine\nMatrix = 1 0 0 0 1 0 0 0 nan\nOffset = 0 0 0\n", ReadsAffine},
        {"Transform = Affine\nMatrix = 1 0 0 0 1 0 0 0 1e999\nOffset = 0 0 0\n", ReadsAffine},
        {"Transform = Affine\nMatrix = 1 0 0 0 1 0 0 0 1\n", ReadsAffine},
        {Permutation, ReadsAffine},
        {"Transform = PermuteAndFlip\nPermutation = 0 0 1\nFlip = 0 0 0\n", ReadsPermutation},
        {"Transform = PermuteAndFlip\nPermutation = 0 1 3\nFlip = 0 0 0\n", ReadsPermutation},
        {"Transform = PermuteAndFlip\nPermutation = 0 1.5 2\nFlip = 0 0 0\n", ReadsPermutation},
        {"Transform = PermuteAndFlip\nPermutation = 0 1 2\nFlip = 0 2 0\n", ReadsPermutation},
        {"Transform = BSpline\nGridSize = 0 1 1\nGridOrigin = 0 0 0\nGridSpacing = 1 1 1\n"
         "DisplacementX =\nDisplacementY =\nDisplacementZ =\n",
         ReadsBSpline},
        {"Transform = BSpline\nGridSize = 1.5 1 1\nGridOrigin = 0 0 0\nGridSpacing = 1 1 1\n"
         "DisplacementX = 0\nDisplacementY = 0\nDisplacementZ = 0\n",
         ReadsBSpline},
        {"Transform = BSpline\nGridSize = 4096 4096 4096\nGridOrigin = 0 0 0\nGridSpacing = 1 1 1\n"
         "DisplacementX = 0\nDisplacementY = 0\nDisplacementZ = 0\n",
         ReadsBSpline},
        {"Transform = BSpline\nGridSize = 1 1 1\nGridOrigin = 0 0 0\nGridSpacing = 1 0 1\n"
         "DisplacementX = 0\nDisplacementY = 0\nDisplacementZ = 0\n",
         ReadsBSpline},
        {std::string(BSplineGrid) + "DisplacementX = 0 0\nDisplacementY = 0\nDisplacementZ = 0 0\n", ReadsBSpline},
    };
    for (const auto& c : cases) {
        // Each case must throw std::runtime_error itself, not some other exception.
        EXPECT_THROW(c.reader(MetaFile(c.text)), std::runtime_error) << c.text;
    }
    EXPECT_THROW(MetaFile::Read("/nonexistent/AffineTransform.meta"), std::runtime_error);
}
