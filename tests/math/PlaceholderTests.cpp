/*
 * Checks the floor-rounding integer helpers on negative operands and a zero modulus.
 */
#include "processor/math/StepEvaluation.h"

#include <gtest/gtest.h>

TEST (MathHelpers, DivisionAndModuloFloorTowardsMinusInfinity)
{
    EXPECT_EQ (lyrandel::floorDiv (-1, 7), -1);
    EXPECT_EQ (lyrandel::positiveMod (-1, 7), 6);
    EXPECT_EQ (lyrandel::positiveMod (5, 0), 0);
    EXPECT_EQ (lyrandel::floorDiv (5, -2), 0);
}
