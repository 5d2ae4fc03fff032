/*
 * Builds the requests for listing, placing, reading, updating and paying orders. The session pair
 * travels with each of them, and the key "id" carries the main subject of the call. That subject
 * is a course when listing or saving, and an order in the other calls.
 */
#include "ApiOrder.h"

#include "ApiPaths.h"

using namespace api;

DataCenterPtr ApiOrder::getOrderList(const ApiText& courseId, ApiDelegate delegate)
{
    return ApiRequest::list(ApiPath::order::getOrderList, { { "id", courseId }, pair }, std::move(delegate));
}

DataSilentLoaderPtr ApiOrder::saveOrder(const ApiText& courseId, const ApiText& userNickName, const ApiText& userPhone,
    const ApiText& userRemark, std::int32_t orderType, std::int32_t quantity, ApiCallback callback)
{
    // Nil contact texts leave their keys out, but orderType and quantity are always sent: a
    // quantity of 0 goes as 0.
    return ApiRequest::post(ApiPath::order::saveOrder,
        { { "id", courseId }, pair, { "userNickName", userNickName }, { "userPhone", userPhone },
            { "userRemark", userRemark }, { "orderType", orderType }, { "quantity", quantity } },
        std::move(callback));
}

DataSilentLoaderPtr ApiOrder::getOrderInfo(const ApiText& orderId, ApiCallback callback)
{
    return ApiRequest::post(ApiPath::order::getOrderInfo, { { "id", orderId }, pair }, std::move(callback));
}

DataSilentLoaderPtr ApiOrder::updateOrderStatus(
    const ApiText& orderId, std::int32_t orderStatus, const ApiText& orgRemark, ApiCallback callback)
{
    return ApiRequest::post(ApiPath::order::updateOrderStatus,
        { { "id", orderId }, { "orderStatus", orderStatus }, { "orgRemark", orgRemark }, pair }, std::move(callback));
}

DataSilentLoaderPtr ApiOrder::payForOrder(const ApiText& orderId, ApiCallback callback)
{
    // These entries equal those of getOrderInfo; the path alone makes this a payment.
    return ApiRequest::post(ApiPath::order::payForOrder, { { "id", orderId }, pair }, std::move(callback));
}
