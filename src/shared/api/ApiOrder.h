/*
 * Declares the order calls, where a courseId leads to orders and an orderId addresses one of them.
 */
#pragma once

#include "ApiRequest.h"

// Operations of the server module "order": orders of courses.
class ApiOrder {
public:
    ApiOrder() = delete;

    static DataCenterPtr getOrderList(const ApiText& courseId, ApiDelegate delegate);
    // userNickName, userPhone and userRemark are neighbours of the same type, so swapped arguments
    // still compile; keep their order.
    static DataSilentLoaderPtr saveOrder(const ApiText& courseId, const ApiText& userNickName, const ApiText& userPhone,
        const ApiText& userRemark, std::int32_t orderType, std::int32_t quantity, ApiCallback callback);
    static DataSilentLoaderPtr getOrderInfo(const ApiText& orderId, ApiCallback callback);
    static DataSilentLoaderPtr updateOrderStatus(
        const ApiText& orderId, std::int32_t orderStatus, const ApiText& orgRemark, ApiCallback callback);
    static DataSilentLoaderPtr payForOrder(const ApiText& orderId, ApiCallback callback);
};
