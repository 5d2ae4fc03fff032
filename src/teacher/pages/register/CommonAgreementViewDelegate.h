#pragma once

// Told each time the agreement box is ticked or unticked.
class CommonAgreementViewDelegate {
public:
    virtual ~CommonAgreementViewDelegate() = default;
    virtual void onCommonAgreementViewCheckValueChanged(bool checked) = 0;
};
