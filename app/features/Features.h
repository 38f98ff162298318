#pragma once

#include "app/features/Feature.h"

#include <memory>
#include <vector>

class InputDevices;

// The features beyond the original program, in the order their menu items and settings rows come.
std::vector<std::unique_ptr<Feature>> ListFeatures(FeatureHost& host, InputDevices& inputDevices);
