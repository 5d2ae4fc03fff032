// Anchors the teacher library so it links before its first class lands.
namespace qm_layers {
int TeacherLayerAnchor = 0;
}
