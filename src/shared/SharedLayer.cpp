// Anchors the shared library so it links before its first class lands.
namespace qm_layers {
int SharedLayerAnchor = 0;
}
