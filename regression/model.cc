/*
 * Keeps one constant row per model and hands it out by position.
 */
#include "regression/model.h"

#include "regression/solvers.h"

namespace pavlex {

namespace {

// Rows must stay in order of k: k = 4 reads index 2.
const Model kModels[] = {
    {2, solveCramer3, 2.0f, 3, SlopeTMethod::kCorrelations},
    {3, solveGaussJordan, 3.0f, 4, SlopeTMethod::kInverse},
    {4, solveGaussJordan, 4.0f, 5, SlopeTMethod::kInverse},
};

}  // namespace

const Model& modelFor(int k) { return kModels[k - 2]; }

}  // namespace pavlex
