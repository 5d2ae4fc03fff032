// Anchors the kit library so it links before its first class lands.
namespace qm_layers {
int KitLayerAnchor = 0;
}
