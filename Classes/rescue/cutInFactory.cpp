#include "cutInFactory.h"

#include "cutInLayer0.h"
#include "cutInLayer1.h"
#include "cutInLayer2.h"
#include "cutInLayer2_1.h"
#include "cutInLayer3.h"
#include "cutInLayer4.h"
#include "cutInLayer5.h"
#include "cutInLayer6.h"
#include "cutInLayer7.h"
#include "cutInLayer8.h"

namespace {

template <typename Layer>
engine::Layer* created() {
    return Layer::create();
}

}  // namespace

engine::Layer* createCutIn(CutIn which, ReliefLayer*) {
    switch (which) {
        case CutIn::k0: return created<cutInLayer0>();
        case CutIn::k1: return created<cutInLayer1>();
        case CutIn::k2: return created<cutInLayer2>();
        case CutIn::k2_1: return created<cutInLayer2_1>();
        case CutIn::k3: return created<cutInLayer3>();
        case CutIn::k4: return created<cutInLayer4>();
        case CutIn::k5: return created<cutInLayer5>();
        case CutIn::k6: return created<cutInLayer6>();
        case CutIn::k7: return created<cutInLayer7>();
        case CutIn::k8: return created<cutInLayer8>();
    }
    return nullptr;
}
